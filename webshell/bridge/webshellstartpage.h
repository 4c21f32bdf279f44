#pragma once

#include <QString>

// The addresses of the platform that the web shell opens.
namespace WebShellStartPage {

// The platform's start page: platform/webshell_home of the settings, else the root path "/"
// of the platform's web host (the host of platform/api_base) over plain HTTP.
QString address();

// The Flash player page: the path "/flashplayer.aspx" on the start page's host.
QString flashPlayerPage();

} // namespace WebShellStartPage
