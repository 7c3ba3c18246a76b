#pragma once
// The start of the program once it knows it is the only copy running: the
// data folder's files made or brought up to date (waiting for no other
// workstation), every window kind defined, and the first window, the login,
// opened at once. The tests start the program through it as the program does.
void startProgram();
