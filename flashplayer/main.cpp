/*
 * Hands the process arguments to PlayerStartup::run and returns its exit code.
 */
#include "playerstartup.h"

int main(int argc, char *argv[])
{
    return PlayerStartup::run(argc, argv);
}
