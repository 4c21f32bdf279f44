#pragma once

// Registers the pictures of the pinyin page editors (once; every editor calls it when made).
void initPinYinResources();
