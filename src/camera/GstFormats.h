#pragma once
// Between the engine's formats and GStreamer's caps and values.
#include "CameraEngine.h"
#include "GstHandles.h"

#include <QList>
#include <QString>

namespace mivo {

// A property value as text (a string as it is, anything else serialised).
QString ValueText(const GValue* value);

// Appends the formats of one caps structure (lists of formats or frame rates
// expand to one entry each; ranges count as "any"); no format twice.
void AppendFormats(const GstStructure* s, QList<VideoFormat>& out);

// The caps that ask a source for exactly this format.
GstCaps* CapsFor(const VideoFormat& format);

// The text of an error message.
QString ErrorText(GstMessage* msg);

}  // namespace mivo
