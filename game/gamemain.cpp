/*
 * Entry point that passes the arguments to SypanoProgramMain and returns its message-loop result
 * as the exit code.
 */
#include "game/main.h"

int main(int argc, char** argv)
{
    return SypanoProgramMain(argc, argv);
}
