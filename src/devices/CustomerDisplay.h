#pragma once
// The customer display: two lines of text facing the guest. The program talks to it through
// this interface; RecordingCustomerDisplay keeps what was shown (the station, the tests, and a
// workstation without a display attached).

#include <QString>
#include <utility>
#include <vector>

namespace tavlo {

class CustomerDisplay {
public:
    virtual ~CustomerDisplay() = default;
    virtual void Show(const QString& line1, const QString& line2) = 0;
};

class RecordingCustomerDisplay final : public CustomerDisplay {
public:
    void Show(const QString& line1, const QString& line2) override { shown_.emplace_back(line1, line2); }
    const std::vector<std::pair<QString, QString>>& shown() const { return shown_; }
    std::pair<QString, QString> last() const { return shown_.empty() ? std::pair<QString, QString>{} : shown_.back(); }
    void clear() { shown_.clear(); }

private:
    std::vector<std::pair<QString, QString>> shown_;
};

}  // namespace tavlo
