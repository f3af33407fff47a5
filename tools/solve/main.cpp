// skyframe-solve: proves stages clearable (solve_run).
#include "platform/standard_descriptors.h"
#include "solve_options.h"
#include "solve_run.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    open_standard_descriptors();
    SolveOptions options;
    std::string error;
    // SOLVE_PARSE_RUN alone goes on to solve_run; the other results print and return here. The
    // usage goes to standard error after a bad command line, but to standard output when asked
    // for, so that it can be piped.
    switch (parse_solve_options(argc, argv, &options, &error)) {
    case SOLVE_PARSE_ERROR:
        std::fprintf(stderr, "skyframe-solve: %s\n%s", error.c_str(), SOLVE_USAGE);
        return SOLVE_EXIT_ERROR;
    case SOLVE_PARSE_HELP:
        std::fputs(SOLVE_USAGE, stdout);
        return SOLVE_EXIT_OK;
    case SOLVE_PARSE_VERSION:
        std::printf("skyframe-solve %s\n", SKYFRAME_VERSION);
        return SOLVE_EXIT_OK;
    case SOLVE_PARSE_RUN:
        break;
    }
    return solve_run(options, argv[0]);
}
