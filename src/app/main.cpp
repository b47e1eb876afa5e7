// pelixar: the tutor in its window.

#include <iostream>

#include "frontend/sdl_window.hpp"
#include "lesson/lesson.hpp"
#include "lesson/start_up.hpp"

int main()
{
    try {
        pelixar::SdlWindow window;
        pelixar::Lesson lesson(window);
        pelixar::run_program(lesson);
    } catch (const pelixar::ProgramEnd&) {
        return 0;
    } catch (const pelixar::WindowError& error) {
        std::cerr << "pelixar: cannot open a window: " << error.what() << "\n";
        return 1;
    }
}
