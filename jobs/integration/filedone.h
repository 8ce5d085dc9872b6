#pragma once

class Assistant;

// The integration file writer. Each file of a company and file name is written whole under a
// temporary name, renamed, and only then are its rows marked, all in one transaction; a run
// killed in between is put right by the next run (its file taken back or archived, dosyayap
// cleared).

// One run as at the writing minute. False when it ended with an error.
bool filedoneRun(Assistant& a);
// The timer's handler: the settings row's minute, then the run.
void filedoneTick(Assistant& a);
// At the opening of the resident program: what a killed writer left is put right.
void filedoneOpening(Assistant& a);
