#pragma once

// Notifications of a Flash window to its host, by code. The data that comes with each:
//   FsCommand              QStringList {command, arguments}
//   Progress               int, percent loaded
//   ReadyStateChange       int, the new state (0 loading, 3 interactive, 4 complete)
//   LoadExternalResourceEx QString, an outside address the movie reads (through the window)
//   Call                   QString, the movie's call as "<invoke ...>" request text
//   LoadExternalResource   QString, a file of the course folder the movie reads
namespace FlashNotification {
enum Code {
    FsCommand = 4861,
    Progress = 4863,
    ReadyStateChange = 4864,
    LoadExternalResourceEx = 5112,
    Call = 5114,
    LoadExternalResource = 5116
};
}
