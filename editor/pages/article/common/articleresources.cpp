/*
 * The initialiser of a local static registers the resources on the first call.
 */
#include "articleresources.h"

#include <QtGlobal>

static void initArticleQrc()
{
    Q_INIT_RESOURCE(article);
}

void initArticleResources()
{
    static const bool done = [] {
        initArticleQrc();
        return true;
    }();
    Q_UNUSED(done);
}
