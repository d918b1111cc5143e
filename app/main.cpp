/*
 * Hands the command line to Main, whose result becomes the exit status.
 */
#include "app/App.h"

int main(int argc, char** argv) { return digest::app::Main(argc, argv); }
