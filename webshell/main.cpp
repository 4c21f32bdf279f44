/*
 * Hands the command line to WebShellStartup::run and returns its exit code.
 */
#include "webshellstartup.h"

int main(int argc, char *argv[])
{
    return WebShellStartup::run(argc, argv);
}
