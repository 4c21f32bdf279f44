#pragma once

// "request_type" codes of the single-instance channel.
enum SingleInstanceRequestType {
    NewAppInstance = 100,   // another vemo was started
    BuyFlashCourse = 101    // the courseware player asks for the course purchase page
};
