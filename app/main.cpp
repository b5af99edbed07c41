/*
 * Hands the command line to LootrunMain, whose result becomes the exit status.
 */
#include "app/App.h"

int main(int argc, char** argv) { return LootrunMain(argc, argv); }
