/*
 * Answers lookups on one checked reading of the range file. Each getter returns the value the
 * reader stored for its key, or the built-in default when there is none, so a default-constructed
 * value gives every default.
 */
#include "model/rangesettings.h"

#include "model/paramtables.h"

int RangeSettings::frameMin(int speed) const
{
    return frameMins.value(speed, DefaultFrameMin);
}

int RangeSettings::frameMax(int speed) const
{
    return frameMaxes.value(speed, DefaultFrameMax);
}

int RangeSettings::slowReferenceFrame() const
{
    // The key "1200_max" does two jobs. A file value there moves both the 1200 bit/s upper bound
    // and this reference, but their defaults differ: 50 against 3.
    return frameMaxes.value(SlowReferenceSpeed, SlowReferenceFrame);
}

int RangeSettings::fastReferenceFrame() const
{
    return frameMins.value(FastReferenceSpeed, FastReferenceFrame);
}

double RangeSettings::ratio(int speed, int preamble, int syncBits, int a, int b) const
{
    return ratios.value(RatioKey{speed, preamble, syncBits, a, b}, DefaultRatio);
}

std::optional<int> RangeSettings::serialTimeout(int speed) const
{
    const ParamTables *tables = ParamTables::instance();
    const int index = tables->indexOfSpeed(speed);
    // A speed missing from the serial-speed table gives nothing, even if the file names it.
    if (index < 0)
        return std::nullopt;
    return serialTimeouts.value(speed, tables->serialSpeeds.at(index).serialTimeout);
}

bool RangeSettings::operator==(const RangeSettings &other) const
{
    return source == other.source && problems == other.problems && frameMins == other.frameMins
        && frameMaxes == other.frameMaxes && ratios == other.ratios && serialTimeouts == other.serialTimeouts;
}
