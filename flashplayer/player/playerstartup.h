#pragma once

// The entry of vemo_flashplayer: reads the command line, and with a movie starts the
// application, its translations and the player window, plays the movie and runs the event
// loop. Without a movie it returns 0 at once, before any application object or window exists.
class PlayerStartup
{
public:
    static int run(int argc, char **argv);
};
