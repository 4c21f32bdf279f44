/*
 * Holds the id, play voucher and region of one video, storing a null argument as an empty string.
 */
#include "avpvidauthsource.h"

namespace alivc_player {

void AVPVidAuthSource::initWithVid(const char *vid, const char *playAuth, const char *region, const void *options)
{
    (void)options;
    m_vid = vid ? vid : "";
    m_playAuth = playAuth ? playAuth : "";
    m_region = region ? region : "";
}

} // namespace alivc_player
