// main.cpp -- the show's executable: reads the command line, then plays the show
#include <cstdio>

#include "app/main_loop.h"
#include "app/options.h"

int main(int argc, char **argv)
{
    if (parse_options(argc, argv, &show_options) != OPTIONS_OK) {
        fprintf(stderr, "demo_dove: %s\n", options_error);
        return OPTIONS_BAD;
    }
    if (show_options.help) {
        fputs(options_help_text(), stdout);
        return 0;
    }
    if (show_options.version) {
        fputs(show_version_text(), stdout);
        return 0;
    }
    return demo_main();
}
