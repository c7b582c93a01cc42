// GDI from two threads at once (a loader thread makes DIB sections while the window thread draws).
#include <thread>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

class Threads : public Screen {};

TEST_F(Threads, CreateAndDrawConcurrently)
{
    auto work = [](uint32_t colour, bool* ok) {
        *ok = true;
        for (int i = 0; i < 50; ++i) {
            Dib a(16, 16, 24), b(16, 16, 8, grey_table(256));
            a.fill(colour);
            BitBlt(b.dc, 0, 0, 16, 16, a.dc, 0, 0, SRCCOPY);
            HRGN r = CreateEllipticRgn(0, 0, 16, 16);
            SelectClipRgn(a.dc, r);
            PatBlt(a.dc, 0, 0, 16, 16, BLACKNESS);
            SelectClipRgn(a.dc, nullptr);
            DeleteObject(r);
            *ok = *ok && a.get(8, 8) == 0 && a.get(0, 0) == colour;
        }
    };
    bool ok1 = false, ok2 = false;
    std::thread t1(work, 0x102030u, &ok1), t2(work, 0x405060u, &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

}  // namespace
