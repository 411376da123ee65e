#pragma once
// --frame-statistics: once a second, a line on standard output with the live
// view's counts since the program started, for measuring the program as a
// whole from outside (bench/whole):
//   frames delivered=D shown=S view=WxH
// delivered: frames the camera's graph handed to the view (converted, or
// refused as corrupt); shown: frames the video widget painted; view: the
// video widget's size.
class QWidget;

namespace mivo {

class TVideoCameraDS;

// Starts the lines; they stop when `owner` goes. User-interface thread.
void StartFrameStatistics(QWidget* owner, TVideoCameraDS* camera);

}  // namespace mivo
