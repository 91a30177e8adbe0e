// Puts the program-wide state back to how a fresh process starts, so each
// test begins from the same place.
#pragma once

void resetProgramState();
