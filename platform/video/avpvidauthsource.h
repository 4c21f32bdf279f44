#pragma once

#include <string>

namespace alivc_player {

// A video to play by its id and the platform's play voucher for it.
class AVPVidAuthSource
{
public:
    AVPVidAuthSource() = default;
    ~AVPVidAuthSource() = default;

    // region names the platform's region ("cn-shanghai"); options is reserved (null).
    void initWithVid(const char *vid, const char *playAuth, const char *region, const void *options);

    const std::string &vid() const { return m_vid; }
    const std::string &playAuth() const { return m_playAuth; }
    const std::string &region() const { return m_region; }

private:
    std::string m_vid;
    std::string m_playAuth;
    std::string m_region;
};

} // namespace alivc_player
