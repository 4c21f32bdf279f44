#pragma once

// Registers the pictures of the task dialogs (safe to call more than once).
void initTasksResources();
