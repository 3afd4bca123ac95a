// Says which button numbers SDL 1.2 reports for joystick 0, as the game would see them:
// the booted pad check (pad_numbers.sh) runs it beside uinput_pad and reads its lines.
//
//   sdl_pad_probe [SECONDS]    "joysticks N", "joystick NAME buttons N axes N", then
//                              "down N" and "up N" per button event; ends after the
//                              release of button 18, or after SECONDS (default 30)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const Uint32 limitMs = 1000u * static_cast<Uint32>(argc > 1 ? std::atoi(argv[1]) : 30);
    // As the game starts: video and joystick, without the event thread.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    if (SDL_SetVideoMode(320, 240, 16, 0) == nullptr) {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("joysticks %d\n", SDL_NumJoysticks());
    SDL_Joystick* joystick = SDL_JoystickOpen(0);
    if (joystick == nullptr) {
        std::printf("no joystick\n");
        SDL_Quit();
        return 1;
    }
    std::printf("joystick %s buttons %d axes %d\n", SDL_JoystickName(0), SDL_JoystickNumButtons(joystick),
                SDL_JoystickNumAxes(joystick));
    std::fflush(stdout);
    const Uint32 start = SDL_GetTicks();
    bool done = false, lastPressed = false;
    while (!done && SDL_GetTicks() - start < limitMs) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
                bool down = event.type == SDL_JOYBUTTONDOWN;
                std::printf("%s %d\n", down ? "down" : "up", event.jbutton.button);
                std::fflush(stdout);
                // The joystick interface starts with a release of every button; the last
                // button's release after its press ends the probe.
                if (event.jbutton.button == 18 && down) lastPressed = true;
                if (event.jbutton.button == 18 && !down && lastPressed) done = true;
            }
        }
        SDL_Delay(2);
    }
    std::printf("%s\n", done ? "end" : "timeout");
    SDL_JoystickClose(joystick);
    SDL_Quit();
    return done ? 0 : 1;
}
