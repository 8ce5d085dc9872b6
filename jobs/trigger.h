#pragma once

// What started a run.
enum class Trigger {
    Timer,    // its own timer in the resident program
    Schedule, // the scheduler tick, at the schedule's minute
    CatchUp,  // a schedule's minute missed while the program did not run
    Command,  // --run in a program of its own
    HandOver, // --run handed to the resident program
};
