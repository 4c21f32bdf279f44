#pragma once

// Registers the pictures of the text appreciation, article, writing-practice and good-words
// editors (once; every editor and pop-up of the family calls it before it builds its form).
void initArticleResources();
