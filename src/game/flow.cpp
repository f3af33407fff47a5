#include "game/flow.h"

// The game flow fills these two in: the title set-up and freeing the stage's enemy list.
void title_setup(Task*) {}
void free_enemy_list(Task*) {}
