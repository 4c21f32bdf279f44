#pragma once

// What the shell sends its page, by code: a property of the bridge object or a page function.
enum PageResultCode {
    PageDownloadResult = 5000,      // property strDownloadResult
    PageCheckInternet = 5001,       // checkInternet(state)
    PageVersionInfo = 5002,         // property jsonSoftVersionResult
    PageTimerMsg = 5003,            // timerMsg()
    PageFlashStatus = 5005,         // property strFlashStatus
    PageLoadDisk = 5006,            // loadDisk()
    PageAutoLogin = 5007,           // property strAutoLoginResult
    PageFinishFileCount = 5009,     // property strFinishFileCount
    PageCityCode = 5010             // CityFn("code")
};
