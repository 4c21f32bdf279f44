#pragma once

// Registers the pictures of the exercise page editors (safe to call more than once).
void initExerciseResources();
