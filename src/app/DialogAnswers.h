#pragma once
// The answers given to the main window's modal dialogs in place of a person.
// The main window owns one and hands it to every dialog it opens (the ruler
// settings, the gallery, the calibration window get it from their owner).
// Empty, every dialog asks the user for real; a test queues answers on the
// window's own object, so two windows never share them.
#include "FileDialogs.h"
#include "PrintDialogs.h"
#include "TimeLapse.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace mivo {

class TCalibrateWindow;

// Answers taken first in, first out; an empty queue lets the dialog run.
template <typename T>
class AnswerQueue {
public:
    void Queue(T answer) { answers_.push_back(std::move(answer)); }
    std::optional<T> Take() {
        if (answers_.empty()) return std::nullopt;
        T answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }
    bool Empty() const { return answers_.empty(); }

private:
    std::deque<T> answers_;
};

struct DialogAnswers {
    // A message box shown while its answer was queued, as it was asked.
    struct ShownMessage {
        QString Text;
        QString Caption;
        int Buttons;
        int Icon;
    };

    AnswerQueue<int> Messages;  // kMsgOk or kMsgCancel
    std::vector<ShownMessage> MessagesShown;
    AnswerQueue<std::optional<unsigned>> Colors;  // nothing stands for Cancel
    unsigned LastColorPreset = 0;                 // the colour the last colour dialog was preset with
    AnswerQueue<std::optional<int>> LineStyles;   // a row of the line style dialog, or Cancel
    AnswerQueue<std::optional<QString>> ScaleNames;
    AnswerQueue<QString> Folders;  // the gallery's folder dialog; empty is Cancel
    AnswerQueue<FileChoice> Files;
    AnswerQueue<PrinterChoice> Printers;
    AnswerQueue<std::optional<TimeLapsePlan>> TimeLapses;  // nothing stands for Cancel
    // Forgets the message answers and the messages shown.
    void ClearMessages() {
        Messages = {};
        MessagesShown.clear();
    }

    // Drives the calibration window, once shown, in place of the user (it is
    // modeless inside: the driver draws and clicks, then closes it).
    std::function<void(TCalibrateWindow&)> Calibration;
};

}  // namespace mivo
