// The skyframe executable: no command line, no configuration.
#include "shell/data_dir.h"
#include "shell/shell.h"

int main(int, char** argv) {
    enter_data_dir(executable_path(argv[0]).c_str());
    return shell_run();
}
