#pragma once
// The dish editor (TAForm4). "Применить" runs the dish checks in their order; a refusal shows its
// message, puts the cursor into the field and keeps the editor open. With RFID in use the reader
// is polled every 700 ms while the editor is open and a card's code goes into the barcode.

#include "catalogue/ui/MenuServices.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tavlo {

class DishEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `editing` is the dish in the catalogue being changed (its name and barcode are its own), or
    // null for a new dish.
    DishEditorDialog(const AListBl& dish, const AListBl* editing, MenuServices& services, QWidget* parent = nullptr);
    ~DishEditorDialog() override;

    const AListBl& dish() const { return dish_; }

    // The editor the dish commands open: modal, on `parent`.
    static DishEditor Opener(QWidget* parent, MenuServices& services, const AListBl* editing);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* portionEdit() const { return portion_; }
    QLineEdit* priceEdit() const { return price_; }
    QLineEdit* barcodeEdit() const { return barcode_; }
    QComboBox* roleBox() const { return role_; }
    QComboBox* stationBox() const { return station_; }
    QComboBox* unitBox() const { return unit_; }
    QSpinBox* countBox() const { return count_; }
    QCheckBox* unlimitedBox() const { return unlimited_; }
    QLabel* picture() const { return picture_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* photoButton() const { return photo_; }
    QTimer& rfidTimer() { return rfidTimer_; }

    // "Фото": choose a picture and import it.
    void choosePhoto();
    // "Удалить изображение".
    void deletePhoto();
    void pollRfid();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tryAccept();
    void updateEnabled();
    void showPhoto();
    void openViewer();

    AListBl dish_;
    const AListBl* editing_;
    MenuServices& services_;
    std::unique_ptr<RfidReader> reader_;
    QTimer rfidTimer_;
    QString lastPicture_;

    QLineEdit* name_ = nullptr;
    QLineEdit* portion_ = nullptr;
    QComboBox* role_ = nullptr;
    QLabel* stationLabel_ = nullptr;
    QComboBox* station_ = nullptr;
    QComboBox* unit_ = nullptr;
    QLineEdit* price_ = nullptr;
    QSpinBox* count_ = nullptr;
    QCheckBox* unlimited_ = nullptr;
    QCheckBox* notSkid_ = nullptr;
    QSpinBox* postSkid_ = nullptr;
    QCheckBox* obzModif_ = nullptr;
    QLineEdit* barcode_ = nullptr;
    QLabel* picture_ = nullptr;
    QPushButton* photo_ = nullptr;
    QPushButton* apply_ = nullptr;
};

// The photo viewer (TAForm61): the picture sized to the main window; nothing is shown for a
// picture of 9 pixels or less.
class PhotoViewer : public QDialog {
    Q_OBJECT
public:
    PhotoViewer(const QImage& image, const QString& caption, QSize mainWindow, QWidget* parent = nullptr);
    bool hasPicture() const { return shown_.isValid(); }
    QSize pictureSize() const { return shown_; }

private:
    QSize shown_;
};

}  // namespace tavlo
