#pragma once
// Numbers of the interface texts the code uses by name. Lines below kTextTableLines are the
// lines every language file has; the lines from kTextTableLines on are this program's own texts,
// which a language file may translate and otherwise come from the built-in Russian table.

#include "i18n/Texts.h"

namespace tavlo {

inline constexpr int kTextWelcome = 10;
inline constexpr int kTextSaveFailed = 66;            // "Ошибка сохранения данных. Данные не сохранены."
inline constexpr int kTextTooLittleToSave = 67;       // "Мало данных для сохранения. ..."
inline constexpr int kTextCannotOpenDataFile = 68;    // "Не могу открыть файл данных."
inline constexpr int kTextNewDish = 88;               // "Новое блюдо"
inline constexpr int kTextEnterDiscount = 91;         // "Введите скидку:"
inline constexpr int kTextAlreadyExists = 115;        // "уже присутствует в списке."
inline constexpr int kTextEstablishment = 148;        // "Название заведения / зала"
inline constexpr int kTextOpenDatabaseFile = 332;     // "Открыть файл Базы Данных"
inline constexpr int kTextWorkWithoutServer = 333;    // "Сервер данных не верный. Перевести режим работы с файлом данных?"
inline constexpr int kTextConnectionOk = 334;
inline constexpr int kTextConnectionFailed = 335;
inline constexpr int kTextNoCompanyName = 351;
inline constexpr int kTextNoEstablishmentName = 352;
inline constexpr int kTextDeleteEstablishment = 353;
inline constexpr int kTextEstablishmentChanged = 533;  // "Загружены данные заведения"
inline constexpr int kTextPermanentDiscount = 821;     // "Постоянная скидка"
inline constexpr int kTextNeedsAdministrator = 889;

// This program's own texts.
inline constexpr int kTextDatabaseLacks = kTextTableLines + 0;
inline constexpr int kTextEnterPassword = kTextTableLines + 1;
inline constexpr int kTextWrongPassword = kTextTableLines + 2;
inline constexpr int kTextCurrentEstablishmentKept = kTextTableLines + 3;
inline constexpr int kTextDatabaseError = kTextTableLines + 4;
inline constexpr int kTextFileUnreadable = kTextTableLines + 5;  // %1: file name
inline constexpr int kTextFileSetAside = kTextTableLines + 6;    // %1: file name, %2: new name
inline constexpr int kTextNumberTooLarge = kTextTableLines + 7;  // %1: the largest amount

}  // namespace tavlo
