// Owners for the GDI objects the window creates, so that none leaks on any path.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace normq::windows {

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
// A font that the window created; deleted when replaced or when the window goes.
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// A window's device context with a font selected, for measuring text; both undone on the way out.
class MeasuringDc {
public:
    MeasuringDc(HWND window, HFONT font)
        : m_window(window), m_dc(GetDC(window)), m_previous(SelectObject(m_dc, font)) {}
    ~MeasuringDc() {
        SelectObject(m_dc, m_previous);
        ReleaseDC(m_window, m_dc);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;

    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace normq::windows
