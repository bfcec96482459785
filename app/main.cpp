// main.cpp -- the show's executable: no command line, no settings, just the show
#include "app/main_loop.h"

int main() { return demo_main(); }
