#pragma once
// Numbers of the interface texts the code uses by name. Lines below kTextTableLines are the
// lines every language file has; the lines from kTextTableLines on are this program's own texts,
// which a language file may translate and otherwise come from the built-in Russian table.

#include "i18n/Texts.h"

namespace tavlo {

inline constexpr int kTextLanguageName = 0;          // "Russian ( Русский )": names the table's language
inline constexpr int kTextWelcome = 10;              // the welcome page's greeting (empty in the built-in table)
inline constexpr int kTextAttention = 15;            // "Внимание"
inline constexpr int kTextSaveFailed = 66;            // "Ошибка сохранения данных. Данные не сохранены."
inline constexpr int kTextTooLittleToSave = 67;       // "Мало данных для сохранения. ..."
inline constexpr int kTextCannotOpenDataFile = 68;    // "Не могу открыть файл данных."
inline constexpr int kTextNewDish = 88;               // "Новое блюдо"
inline constexpr int kTextTableCountChanged = 90;     // "Вы изменили количество столиков. ..."
inline constexpr int kTextEnterDiscount = 91;         // "Введите скидку:"
inline constexpr int kTextAlreadyExists = 115;        // "уже присутствует в списке."
inline constexpr int kTextEstablishment = 148;        // "Название заведения / зала"
inline constexpr int kTextYearWord = 276;             // word after the year in the status-bar clock
inline constexpr int kTextOpenDatabaseFile = 332;     // "Открыть файл Базы Данных"
inline constexpr int kTextWorkWithoutServer = 333;    // "Сервер данных не верный. Перевести режим работы с файлом данных?"
inline constexpr int kTextConnectionOk = 334;         // "Соединение с Базой Данных сервера прошло успешно."
inline constexpr int kTextConnectionFailed = 335;     // "Соединение с Базой Данных сервера отсутствует."
inline constexpr int kTextNoCompanyName = 351;        // "Отсутствует название предприятия."
inline constexpr int kTextNoEstablishmentName = 352;  // "Отсутствует название заведения."
inline constexpr int kTextDeleteEstablishment = 353;  // "Вы хотите удалить заведение? ..."
inline constexpr int kTextEstablishmentChanged = 533;  // "Загружены данные заведения"
inline constexpr int kTextPermanentDiscount = 821;     // "Постоянная скидка"
inline constexpr int kTextNeedsAdministrator = 889;    // "Для нормальной работы программы, ей нужны права Администратора компьютера"
inline constexpr int kTextNoEstablishmentAddress = 1448;  // "Отсутствует адрес заведения"

inline constexpr int kTextKitchen = 41;  // "Кухня"
inline constexpr int kTextBarman = 42;  // "Бармен"
inline constexpr int kTextWaiter = 43;  // "Официант"
inline constexpr int kTextPrice = 46;  // "Цена"
inline constexpr int kTextPortion = 141;  // "Порция"
inline constexpr int kTextAdd = 203;  // "Добавить"
inline constexpr int kTextDelete = 205;  // "Удалить"
inline constexpr int kTextApply = 261;  // "Применить"
inline constexpr int kTextCancel = 262;  // "Отмена"
inline constexpr int kTextModifier = 840;  // "Модификатор"
inline constexpr int kTextModifierNotSaved = 842;  // "Модификатор не может быть присвоен, так как ещё не сохранён в Базе Данных. Попробуйте, ещё раз добавить."
inline constexpr int kTextName = 1125;  // "Наименование"

// This program's own texts.
inline constexpr int kTextDatabaseLacks = kTextTableLines + 0;
inline constexpr int kTextEnterPassword = kTextTableLines + 1;
inline constexpr int kTextWrongPassword = kTextTableLines + 2;
inline constexpr int kTextCurrentEstablishmentKept = kTextTableLines + 3;
inline constexpr int kTextDatabaseError = kTextTableLines + 4;
inline constexpr int kTextFileUnreadable = kTextTableLines + 5;  // %1: file name
inline constexpr int kTextFileSetAside = kTextTableLines + 6;    // %1: file name, %2: new name
inline constexpr int kTextModeAdmin = kTextTableLines + 7;  // " Режим Администратора "
inline constexpr int kTextModeWaiter = kTextTableLines + 8;  // " Режим Бармена / Официанта "
inline constexpr int kTextModeKitchen = kTextTableLines + 9;  // " Режим Кухня "
inline constexpr int kTextModeCashClose = kTextTableLines + 10;  // " Закрытие кассы и Отчёты "
inline constexpr int kTextModeSettings = kTextTableLines + 11;  // " Настройки "
inline constexpr int kTextDeletedDishesReport = kTextTableLines + 12;  // "Список удалённых блюд"
inline constexpr int kTextStopListReport = kTextTableLines + 13;  // "Отчёт по Стоп-Листу"
inline constexpr int kTextDiscountCardsReport = kTextTableLines + 14;  // "По Дисконтным Картам"
inline constexpr int kTextDelivery = kTextTableLines + 15;  // "Доставка"
inline constexpr int kTextTimeSheet = kTextTableLines + 16;  // "Табель"
inline constexpr int kTextEventLog = kTextTableLines + 17;  // "Журнал событий"
inline constexpr int kTextNetworkStartForbidden = kTextTableLines + 18;  // "Запрещено запускать программу с сетевого ресурса."
inline constexpr int kTextSaveSettingsAndData = kTextTableLines + 19;  // " Сохранить настройки и данные "
inline constexpr int kTextOpenManual = kTextTableLines + 20;  // " Открыть инструкцию "
inline constexpr int kTextMailDevelopers = kTextTableLines + 21;  // " Написать письмо разработчикам "
inline constexpr int kTextDevelopersSite = kTextTableLines + 22;  // " Перейти на сайт разработчиков "
inline constexpr int kTextWelcomeDefault = kTextTableLines + 23;  // "Добро пожаловать"
inline constexpr int kTextClickToStart = kTextTableLines + 24;  // "Нажмите, чтобы начать работу"
inline constexpr int kTextClearCash = kTextTableLines + 25;  // "Очистить кассу"
inline constexpr int kTextClearHistory = kTextTableLines + 26;  // "Очистить историю"
inline constexpr int kTextExtraFunctions = kTextTableLines + 27;  // "Доп. функции"
inline constexpr int kTextTables = kTextTableLines + 28;  // "Столики"
inline constexpr int kTextPrintBill = kTextTableLines + 29;  // "Печать Чека"
inline constexpr int kTextPrintOrder = kTextTableLines + 30;  // "Печать Заказа"
inline constexpr int kTextSendOrder = kTextTableLines + 31;  // "Отправить Заказ"
inline constexpr int kTextAccess = kTextTableLines + 32;  // "Доступ"
inline constexpr int kTextDiscountCard = kTextTableLines + 33;  // "Дисконтная Карта"
inline constexpr int kTextPaid = kTextTableLines + 34;  // "Оплачено"
inline constexpr int kTextToday = kTextTableLines + 35;  // "Сегодня"
inline constexpr int kTextServiceCharge = kTextTableLines + 36;  // "Обслуживание"
inline constexpr int kTextMessageToKitchen = kTextTableLines + 37;  // "Отправить сообщение на Кухню"
inline constexpr int kTextMessageToAccountant = kTextTableLines + 38;  // "Отправить сообщение Бухгалтеру"
inline constexpr int kTextEnterBarcode = kTextTableLines + 39;  // "Ввести штрих-код вручную"
inline constexpr int kTextAddSeparately = kTextTableLines + 40;  // "Добавить отдельно"
inline constexpr int kTextReserveTable = kTextTableLines + 41;  // "Бронировать столик"
inline constexpr int kTextHelpFileMissing = kTextTableLines + 42;  // "Не найден файл справки %1"
inline constexpr int kTextMailProgramMissing = kTextTableLines + 43;  // "Не удалось открыть почтовую программу. Напишите разработчикам по адресу %1"
inline constexpr int kTextAlreadyRunning = kTextTableLines + 44;  // "Программа уже запущена"
inline constexpr int kTextTabMain = kTextTableLines + 45;  // " Основные "
inline constexpr int kTextTabReceipt = kTextTableLines + 46;  // "   Чек   "
inline constexpr int kTextTabBarWaiter = kTextTableLines + 47;  // " Бармен / Официант "
inline constexpr int kTextTabKitchen = kTextTableLines + 48;  // " Кухня "
inline constexpr int kTextTabDiscountCards = kTextTableLines + 49;  // " Дисконтные Карты "
inline constexpr int kTextTabAdmin = kTextTableLines + 50;  // " Администратор "
inline constexpr int kTextTabDatabase = kTextTableLines + 51;  // " База Данных "
inline constexpr int kTextGroupGeneral = kTextTableLines + 52;  // "Общие"
inline constexpr int kTextGroupMail = kTextTableLines + 53;  // "Почтовые настройки"
inline constexpr int kTextGroupEstablishment = kTextTableLines + 54;  // "Заведение"
inline constexpr int kTextGroupReceipt = kTextTableLines + 55;  // "Чек"
inline constexpr int kTextGroupColours = kTextTableLines + 56;  // "Цвета"
inline constexpr int kTextGroupServiceCharge = kTextTableLines + 57;  // "Надбавка за обслуживание"
inline constexpr int kTextGroupStaffAndTables = kTextTableLines + 58;  // "Работники, столики и клиенты"
inline constexpr int kTextGroupOrderList = kTextTableLines + 59;  // "Список заказа, ввод и возможности"
inline constexpr int kTextGroupDiscountCards = kTextTableLines + 60;  // "Дисконтные Карты"
inline constexpr int kTextGroupPasswords = kTextTableLines + 61;  // "Пароли"
inline constexpr int kTextGroupHistory = kTextTableLines + 62;  // "История, удалённые блюда, логирование"
inline constexpr int kTextGroupWorkplace = kTextTableLines + 63;  // "Рабочее место, отчёты, закрытие дня и Стоп-Лист"
inline constexpr int kTextGroupDatabase = kTextTableLines + 64;  // "База Данных"
inline constexpr int kTextGroupPrinters = kTextTableLines + 65;  // "Принтеры"
inline constexpr int kTextGroupFonts = kTextTableLines + 66;  // "Шрифты"
inline constexpr int kTextLabelPicture = kTextTableLines + 67;  // "Картинка"
inline constexpr int kTextLabelLogin = kTextTableLines + 68;  // "Логин"
inline constexpr int kTextLabelPassword = kTextTableLines + 69;  // "Пароль"
inline constexpr int kTextLabelMailServer = kTextTableLines + 70;  // "Сервер исходящей почты"
inline constexpr int kTextLabelSender = kTextTableLines + 71;  // "Адрес отправителя"
inline constexpr int kTextLabelPort = kTextTableLines + 72;  // "Порт"
inline constexpr int kTextLabelBillCopies = kTextTableLines + 73;  // "Количество копий чека"
inline constexpr int kTextLabelBillNumber = kTextTableLines + 74;  // "Номер счёта"
inline constexpr int kTextLabelBillPause = kTextTableLines + 75;  // "Пауза между чеками, мс"
inline constexpr int kTextLabelPortionOnBill = kTextTableLines + 76;  // "Порция в чеке"
inline constexpr int kTextLabelFiscalPrinter = kTextTableLines + 77;  // "Фискальный регистратор"
inline constexpr int kTextLabelSurchargeIn = kTextTableLines + 78;  // "Надбавка в"
inline constexpr int kTextLabelSurchargeBase = kTextTableLines + 79;  // "Процент надбавки считать"
inline constexpr int kTextLabelTableClick = kTextTableLines + 80;  // "Выбор столика по клику"
inline constexpr int kTextLabelCustomerDisplay = kTextTableLines + 81;  // "Дисплей покупателя"
inline constexpr int kTextLabelCloseOrderAfter = kTextTableLines + 82;  // "Закрывать заказ после"
inline constexpr int kTextLabelOrderLayout = kTextTableLines + 83;  // "Расположение заказов"
inline constexpr int kTextLabelPortionColumn = kTextTableLines + 84;  // "Колонка Порция"
inline constexpr int kTextDiscount = kTextTableLines + 85;  // "Скидка"
inline constexpr int kTextLabelPhotoLog = kTextTableLines + 86;  // "Фото-логирование"
inline constexpr int kTextLabelCashCloseReport = kTextTableLines + 87;  // "Отчёт о закрытии кассы"
inline constexpr int kTextLabelStopList = kTextTableLines + 88;  // "Стоп-Лист"
inline constexpr int kTextLabelConsumptionNorms = kTextTableLines + 89;  // "Нормы расхода на порций"
inline constexpr int kTextLabelUseDatabase = kTextTableLines + 90;  // "Использовать базу данных"
inline constexpr int kTextLabelMessagesAs = kTextTableLines + 91;  // "Получать сообщения в виде"
inline constexpr int kTextLabelUser = kTextTableLines + 92;  // "Пользователь"
inline constexpr int kTextLabelEmail = kTextTableLines + 93;  // "E-mail"
inline constexpr int kTextNumberSign = kTextTableLines + 94;  // "№"
inline constexpr int kTextCashier = kTextTableLines + 95;  // "Кассир"
inline constexpr int kTextClient = kTextTableLines + 96;  // "Клиент"
inline constexpr int kTextKitchen2 = kTextTableLines + 97;  // "Кухня (2)"
inline constexpr int kTextBarman2 = kTextTableLines + 98;  // "Бармен (2)"
inline constexpr int kTextWaiter2 = kTextTableLines + 99;  // "Официант (2)"
inline constexpr int kTextCashier2 = kTextTableLines + 100;  // "Кассир (2)"
inline constexpr int kTextClient2 = kTextTableLines + 101;  // "Клиент (2)"
inline constexpr int kTextSound1 = kTextTableLines + 102;  // "Звук 1"
inline constexpr int kTextSound2 = kTextTableLines + 103;  // "Звук 2"
inline constexpr int kTextSound3 = kTextTableLines + 104;  // "Звук 3"
inline constexpr int kTextSound4 = kTextTableLines + 105;  // "Звук 4"
inline constexpr int kTextLabelOpeningTime = kTextTableLines + 106;  // "Начало работы заведения"
inline constexpr int kTextLabelClosingTime = kTextTableLines + 107;  // "Окончание работы заведения"
inline constexpr int kTextLabelPassword1 = kTextTableLines + 108;  // "Пароль 1"
inline constexpr int kTextLabelPassword2 = kTextTableLines + 109;  // "Пароль 2"
inline constexpr int kTextChooseSkin = kTextTableLines + 110;  // "Выбор Скина"
inline constexpr int kTextSeconds = kTextTableLines + 111;  // "секунд"
inline constexpr int kTextRussian = kTextTableLines + 112;  // "Русский"
inline constexpr int kTextDefaultFont = kTextTableLines + 113;  // "(по умолчанию)"
inline constexpr int kTextQuantity = kTextTableLines + 114;  // "Кол-во"
inline constexpr int kTextSum = kTextTableLines + 115;  // "Сумма"
inline constexpr int kTextNote = kTextTableLines + 116;  // "Примечание"
inline constexpr int kTextAtMost20Digits = kTextTableLines + 117;  // "Не более 20 цифр"
inline constexpr int kTextSetFeminine = kTextTableLines + 118;  // "Установлена"
inline constexpr int kTextEnterServiceCharge = kTextTableLines + 119;  // "Введите стоимость за обслуживание:"
inline constexpr int kTextSetNeuter = kTextTableLines + 120;  // "Установлено"
inline constexpr int kTextCheckConnection = kTextTableLines + 121;  // "Проверить соединение"
inline constexpr int kTextFileButton = kTextTableLines + 122;  // "Фаил"
inline constexpr int kTextEstablishmentList = kTextTableLines + 123;  // "Список заведений"
inline constexpr int kTextCompanyName = kTextTableLines + 124;  // "Название предприятия"
inline constexpr int kTextTaxNumber = kTextTableLines + 125;  // "ИНН"
inline constexpr int kTextAddress = kTextTableLines + 126;  // "Адрес"
inline constexpr int kTextEdit = kTextTableLines + 127;  // "Редактировать"
inline constexpr int kTextChange = kTextTableLines + 128;  // "Сменить"
inline constexpr int kTextServed = kTextTableLines + 129;  // "Подано"
inline constexpr int kTextLater = kTextTableLines + 130;  // "Попозже"
inline constexpr int kTextTakeAway = kTextTableLines + 131;  // "На вынос"
inline constexpr int kTextTableCountKept = kTextTableLines + 132;  // "Количество столиков не изменено: на столике № %1 есть открытый заказ. Закройте его и повторите."
inline constexpr int kTextServerRequired = kTextTableLines + 133;  // "Работа без сервера запрещена в настройках ("%1"). Программа будет закрыта."
inline constexpr int kTextNumberTooLarge = kTextTableLines + 134;  // %1: the largest amount

// Menu data: database loads, photo files, the menu's file commands (own texts 135..164).

// Menu editors, menu lists, modifiers and the RFID reader (own texts 165..214).

// Hall map: tables, slots, table properties (own texts 215..244).

// Documents: templates, rendering, export, preview, template editor (own texts 245..284).

// Printing and the report framework: printers, report period, report links (own texts 285..324).
inline constexpr int kTextPrinterNotFound = kTextTableLines + 285;  // %1: queue
inline constexpr int kTextPrinterStopped = kTextTableLines + 286;  // %1: queue
inline constexpr int kTextPrinterRejects = kTextTableLines + 287;  // %1: queue
inline constexpr int kTextPrintPagesFailed = kTextTableLines + 288;
inline constexpr int kTextPrintSystemSilent = kTextTableLines + 289;  // %1: what it said
inline constexpr int kTextPrintNeedsGui = kTextTableLines + 290;
inline constexpr int kTextPrinterNotSet = kTextTableLines + 291;

}  // namespace tavlo
