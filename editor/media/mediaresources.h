#pragma once

// Registers the pictures of the media dialogs (safe to call more than once).
void initMediaResources();
