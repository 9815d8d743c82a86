// The window's commands on the scene and on baselines A and B, without the window.

#include "commands.h"

#include <memory>

// Gives the benchmarks one set of commands with two implementations. SceneCommands forwards each
// to its Scene, while PlainCommands keeps its own lists, repaints them after each command except
// build, and draws the picture onto the canvas it was given.
Commands::Commands(std::int32_t width, std::int32_t height)
    : areaWidth(width)
    , areaHeight(height)
{}

SceneCommands::SceneCommands(std::int32_t width, std::int32_t height)
    : Commands(width, height)
    , view(width, height)
{
    state.InitBitmap(width, height);
}

void SceneCommands::build(std::int32_t count)
{
    state.CreateRechtecke(count, areaWidth, areaHeight);
}

void SceneCommands::create(std::int32_t count)
{
    // CreateCommand is passed no count, so the number has to be set beforehand.
    state.SetNumbers(count);
    state.CreateCommand(view, areaWidth, areaHeight);
}

std::int64_t SceneCommands::overlap()
{
    return state.OverlapCommand(view);
}

void SceneCommands::remove()
{
    state.DeleteCommand(view);
}

PlainCommands::PlainCommands(Canvas& area, std::int32_t width, std::int32_t height)
    : Commands(width, height)
    , drawingArea(area)
{
    picture.setWidth(width);
    picture.setHeight(height);
}

void PlainCommands::build(std::int32_t count)
{
    generator.CreateRechtecke(count, areaWidth, areaHeight);
    for (const TBaseRecht& recht : generator.RechtList())
        rechtList.push_back(std::make_unique<TBaseRecht>(recht));
    // Without emptying the generator, the next build would copy this batch again: two builds of 50
    // would leave 150 rectangles instead of 100.
    generator.ClearRechtList();
}

void PlainCommands::create(std::int32_t count)
{
    build(count);
    paint();
}

std::int64_t PlainCommands::overlap()
{
    // calcOverlaps appends, so a repeated command would otherwise count every overlap twice.
    plain::clearList(overlapList);
    plain::calcOverlaps(rechtList, overlapList);
    paint();
    return plain::calcArea(overlapList);
}

void PlainCommands::remove()
{
    plain::clearList(rechtList);
    plain::clearList(overlapList);
    paint();
}

void PlainCommands::paint()
{
    plain::paintWithQPainter(picture.image(), rechtList, overlapList);
    drawingArea.draw(0, 0, picture.image());
}
