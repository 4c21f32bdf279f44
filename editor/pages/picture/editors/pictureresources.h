#pragma once

// Registers the pictures of the picture, media, goal and evaluation page editors (once).
void initPictureResources();
