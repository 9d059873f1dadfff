/*
 * Folds a run of equal reports into one line and a count, which is held back until Flush.
 */
#include "platform/forms/error_report.h"

void TErrorReport::Report(const std::string& Message, const std::string& Kind) {
    // Three equal reports in a row write one line now and "(repeated 2 times)" later.
    if (any_ && Message == last_ && Kind == lastKind_) {
        ++repeats_;
        return;
    }
    Flush();
    *out_ << Kind << ": " << Message << std::endl;
    last_ = Message;
    lastKind_ = Kind;
    any_ = true;
    // With no screen set, the message is not marked as shown.
    if (screen_ && shown_.insert(Message).second) screen_(Message);
}

void TErrorReport::Flush() {
    if (repeats_ == 0) return;
    *out_ << lastKind_ << ": " << last_ << " (repeated " << repeats_
          << (repeats_ == 1 ? " time)" : " times)") << std::endl;
    repeats_ = 0;
}

void TErrorReport::SetOutput(std::ostream& Out) {
    Flush();
    out_ = &Out;
}
