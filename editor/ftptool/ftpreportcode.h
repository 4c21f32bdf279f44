/*
 * Numbers the connection states and the start, success and failure of FTP commands, so that a
 * receiver can group a report by its hundreds digit.
 */
#pragma once

// Numbers QFtpTool sends with reportMessage: 1xx connection state, 2xx command
// started, 3xx command finished, 4xx command failed.
enum FtpReportCode : int {
    FtpStateUnconnected = 101,
    FtpStateHostLookup = 102,
    FtpStateConnecting = 103,
    FtpStateConnected = 104,
    FtpStateLoggedIn = 105,
    FtpStateClosing = 106,
    FtpStateUnknown = 199,

    FtpStartConnectToHost = 201,
    FtpStartLogin = 202,
    FtpStartList = 203,
    FtpStartGet = 204,
    FtpStartPut = 205,
    FtpStartMkdir = 206,
    // Same number as FtpStartMkdir: a switch cannot have a case for both, and the report's text
    // tells them apart.
    FtpStartRmdir = 206,
    FtpStartRename = 207,
    FtpStartRemove = 208,
    FtpStartCd = 209,
    FtpStartUnknown = 299,

    FtpConnectToHostSuccess = 301,
    FtpLoginSuccess = 302,
    FtpListSuccess = 303,
    FtpGetSuccess = 304,
    FtpPutSuccess = 305,
    // Mkdir starts as 206 but ends as 305 or 405, the numbers of Put.
    FtpMkdirSuccess = 305,
    FtpRmdirSuccess = 306,
    FtpRenameSuccess = 307,
    FtpRemoveSuccess = 308,
    FtpCdSuccess = 309,

    FtpConnectToHostError = 401,
    FtpLoginError = 402,
    FtpListError = 403,
    FtpGetError = 404,
    FtpPutError = 405,
    FtpMkdirError = 405,
    FtpRmdirError = 406,
    FtpRenameError = 407,
    FtpRemoveError = 408,
    FtpCdError = 409,

    FtpFinishedUnknown = 599
};
