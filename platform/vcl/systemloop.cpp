/*
 * Keeps process-wide counts of open message boxes and menus. Each open or close call changes its
 * count and emits Changed, so listeners can read AnyOpen again.
 */
#include "platform/vcl/systemloop.h"

namespace vcl {

SystemLoops& SystemLoops::Instance()
{
    static SystemLoops loops;
    return loops;
}

void SystemLoops::BoxOpened()
{
    ++boxes_;
    emit Changed();
}

void SystemLoops::BoxClosed()
{
    --boxes_;
    emit Changed();
}

void SystemLoops::MenuOpened()
{
    ++menus_;
    emit Changed();
}

void SystemLoops::MenuClosed()
{
    --menus_;
    emit Changed();
}

} // namespace vcl
