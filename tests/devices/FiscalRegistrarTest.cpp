/*
 * Pins the exact sequence of driver calls that sales, returns, cash movements, reports and card
 * authorisation produce, by comparing the journals of simulated devices with expected lists. The
 * two registrar families take the same sale or return data but speak different protocols, so most
 * cases state one list for each. Family zero enables the port, checks the status and selects a
 * mode before working, while family one starts with its password. Scripted answers bring in
 * failures, and the harness then shows what the operator was told, what was logged and how long
 * the code paused. Because whole journals are compared, reordering even two property writes breaks
 * these tests.
 */
#include "devices/CardPayment.h"
#include "devices/DeviceSimulators.h"
#include "devices/FiscalRegistrar.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using Kind = DeviceOutcome::Kind;

// Goes through fromUtf8 because the lists contain Cyrillic text, which has to match the journal's
// QString lines character by character.
QStringList L(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// A prompter, a log and a pause that only remember what they were given.
struct Harness {
    ScriptedPrompter prompter;
    std::vector<std::pair<int, QString>> log;
    std::vector<int> pauses;
    // The callbacks capture this, so a copied Harness would still write into the original. The
    // context is declared last because its initialiser binds the prompter, which has to be
    // constructed before it.
    DeviceContext ctx{prompter, [this](int kind, const QString& text) { log.emplace_back(kind, text); },
                      [this](int ms) { pauses.push_back(ms); }};
};

// The registrar owns the device, and the raw pointer is kept for scripting answers and reading the
// journal. The device member has to stay above the registrar, since members are initialised in
// order of declaration and the registrar is built from that pointer.
struct Zero {
    SimulatedRegistrarZero* device = new SimulatedRegistrarZero;
    FiscalRegistrar registrar{std::unique_ptr<RegistrarZero>(device), RegistrarPasswords{}};
    QStringList journal() const { return device->journal().lines(); }
};

// The same arrangement for family one, with the same dependence on member order.
struct One {
    SimulatedRegistrarOne* device = new SimulatedRegistrarOne;
    FiscalRegistrar registrar{std::unique_ptr<RegistrarOne>(device), RegistrarPasswords{}};
    QStringList journal() const { return device->journal().lines(); }
};

// A single dish for 1000 with no discount, no service charge and no contact, so the tests can vary
// the payments alone. The numbers in the line are price, quantity, discount percent and discount
// amount. Both service captions are filled, yet no service line is expected while the service
// amount is zero.
FiscalSale OneDish(double cash, double card)
{
    FiscalSale s;
    s.lines.push_back({QStringLiteral("Борщ"), 1000, 1, 0, 0});
    s.serviceCaption = s.serviceCaptionOne = QStringLiteral("Обслуживание");
    s.cash = cash;
    s.card = card;
    return s;
}

// Mode 1 serves sales, returns and cash movements alike. The password is the default one, as the
// helper structs pass RegistrarPasswords without values.
const QStringList kZeroPrepare = L({"DeviceEnabled := 1", "GetStatus", "Password := \"30\"", "Mode := 1", "SetMode"});
// The discount properties are written even for a zero discount, so a value from an earlier line
// cannot carry over to this one.
const QStringList kZeroDish = L({"TextWrap := 1", "Name := \"Борщ\"", "Price := 1000", "Quantity := 1", "Department := 1",
                                 "DiscountType := 1", "DiscountValue := 0", "Registration"});
// Has to stay above kOneDish, which reads it during static initialisation; within one source file
// that runs in order of definition.
const QStringList kOneTaxes = L({"Tax1 := 0", "Tax2 := 0", "Tax3 := 0", "Tax4 := 0"});
const QStringList kOneDish = L({"Price := 1000", "Quantity := 1", "StringForPrinting := \"Борщ\"", "Department := 1"}) +
                             kOneTaxes + L({"Sale"});

// The paid cases: all cash with change, and cash with the rest by card.
TEST(FiscalSale, PaymentsOfTheWorkedCasesInBothFamilies)
{
    // With 1200 in cash for a dish of 1000, the registrar is sent the full 1200 and not the price.
    // Family zero gets a Payment call only for amounts that are not zero, type 0 for cash and type
    // 1 for card. Family one always gets all four sums, zeros included, and they take effect with
    // CloseCheck.
    struct Case {
        double cash, card;
        QStringList zeroPayments, onePayments;
    } cases[] = {
        {1200, 0, L({"Summ := 1200", "TypeClose := 0", "Payment"}),
         L({"Summ1 := 1200", "Summ2 := 0", "Summ3 := 0", "Summ4 := 0"})},
        {400, 600, L({"Summ := 400", "TypeClose := 0", "Payment", "Summ := 600", "TypeClose := 1", "Payment"}),
         L({"Summ1 := 400", "Summ2 := 600", "Summ3 := 0", "Summ4 := 0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        Harness h;
        Zero zero;
        EXPECT_TRUE(zero.registrar.Sale(OneDish(c.cash, c.card), h.ctx).done());
        // Without a contact the attribute value is still cleared, but no WriteAttribute follows.
        EXPECT_EQ(zero.journal(), kZeroPrepare + L({"OpenCheck", "AttrValue := \"\""}) + kZeroDish + c.zeroPayments +
                                      L({"CloseCheck", "DeviceEnabled := 0"}));
        One one;
        EXPECT_TRUE(one.registrar.Sale(OneDish(c.cash, c.card), h.ctx).done());
        EXPECT_EQ(one.journal(), L({"Password := \"30\"", "CustomerEmail := \"\""}) + kOneDish + c.onePayments + kOneTaxes +
                                     L({"DiscountOnCheck := 0", "StringForPrinting := \"\"", "CloseCheck"}));
        EXPECT_TRUE(h.prompter.asked().empty());
        EXPECT_TRUE(h.log.empty());
    }
}

// Each line carries its own discount; the service and a prepayment taken before are registered,
// so the receipt closes with payments equal to what it registered.
TEST(FiscalSale, LineDiscountsServicePrepaymentHeaderAndContact)
{
    FiscalSale s;
    s.header = {{QStringLiteral("Столик № 5"), true, true}};
    // Tea costs 2 * 100 less 15 percent, which is 30, so 170. With 300 for the soup and 47 for the
    // service the receipt registers 517, and the prepayment of 200 plus 317 in cash pays exactly
    // that. A change to one of these numbers needs a matching change in the payments.
    s.lines = {{QStringLiteral("Чай"), 100, 2, 15, 30}, {QStringLiteral("Суп"), 300, 1, 0, 0}};
    s.service = 47;
    s.serviceCaption = QStringLiteral("Обслуживание");
    s.serviceCaptionOne = QStringLiteral("Обслуживание 10%");
    // Only family one passes this department on; the sale of family zero sends 1, as its expected
    // journal shows.
    s.department = 7;
    s.prepayment = 200;
    s.cash = 317;
    s.contact = QStringLiteral("guest@example.org");
    s.closingLine = QStringLiteral("Спасибо");
    Harness h;

    Zero zero;
    EXPECT_TRUE(zero.registrar.Sale(s, h.ctx).done());
    // Family zero takes the discount as a percentage within the line, and the service as one more
    // registered line. The prepayment goes in as payment type 2 ahead of the cash. The closing
    // text is printed after the payments, between two empty lines, in the same bold and centred
    // style as the header.
    EXPECT_EQ(zero.journal(),
              kZeroPrepare + L({"OpenCheck", "AttrNumber := 1008", "AttrValue := \"guest@example.org\"", "WriteAttribute",
                                "FontBold := 1", "FontUnderline := 0", "Alignment := 1", "Caption := \"Столик № 5\"", "AddField",
                                "PrintField",
                                "TextWrap := 1", "Name := \"Чай\"", "Price := 100", "Quantity := 2", "Department := 1",
                                "DiscountType := 1", "DiscountValue := 15", "Registration",
                                "TextWrap := 1", "Name := \"Суп\"", "Price := 300", "Quantity := 1", "Department := 1",
                                "DiscountType := 1", "DiscountValue := 0", "Registration",
                                "TextWrap := 1", "Name := \"Обслуживание\"", "Price := 47", "Quantity := 1", "Department := 1",
                                "DiscountType := 1", "DiscountValue := 0", "Registration",
                                "Summ := 200", "TypeClose := 2", "Payment", "Summ := 317", "TypeClose := 0", "Payment",
                                "FontBold := 0", "FontUnderline := 0", "Alignment := 0", "Caption := \"\"", "AddField", "PrintField",
                                "FontBold := 1", "FontUnderline := 0", "Alignment := 1", "Caption := \"Спасибо\"", "AddField",
                                "PrintField",
                                "FontBold := 0", "FontUnderline := 0", "Alignment := 0", "Caption := \"\"", "AddField", "PrintField",
                                "CloseCheck", "DeviceEnabled := 0"}));

    One one;
    EXPECT_TRUE(one.registrar.Sale(s, h.ctx).done());
    const QStringList print = L({"UseReceiptRibbon := 1", "UseJournalRibbon := 1"});
    // Family one takes the discount as an amount, in a Discount call after the Sale it belongs to,
    // and a line without discount gets no such call. The service is a Charge under its own
    // caption, not a sale. The closing text comes before the sums here, because they have to be
    // the values in force at CloseCheck; the prepayment travels in Summ3.
    EXPECT_EQ(one.journal(),
              L({"Password := \"30\"", "CustomerEmail := \"guest@example.org\"", "FNSendCustomerEmail"}) + print +
                  L({"StringForPrinting := \"Столик № 5\"", "PrintString",
                     "Price := 100", "Quantity := 2", "StringForPrinting := \"Чай\"", "Department := 7"}) + kOneTaxes +
                  L({"Sale", "Summ1 := 30"}) + kOneTaxes + L({"StringForPrinting := \"\"", "Discount",
                     "Price := 300", "Quantity := 1", "StringForPrinting := \"Суп\"", "Department := 7"}) + kOneTaxes +
                  L({"Sale", "Summ1 := 47"}) + kOneTaxes + L({"StringForPrinting := \"Обслуживание 10%\"", "Charge"}) +
                  print + L({"StringForPrinting := \"\"", "PrintString"}) +
                  print + L({"StringForPrinting := \"Спасибо\"", "PrintString"}) +
                  print + L({"StringForPrinting := \"\"", "PrintString"}) +
                  L({"Summ1 := 317", "Summ2 := 0", "Summ3 := 200", "Summ4 := 0"}) + kOneTaxes +
                  L({"DiscountOnCheck := 0", "StringForPrinting := \"\"", "CloseCheck"}));
}

// A failing call ends the sale: the log gets kind 71 with the code and the registrar's text, the
// operator sees "Ошибка ККМ: code - text", nothing after the failing call is sent.
TEST(FiscalSale, DeviceErrorIsLoggedShownAndEndsTheSale)
{
    {
        Harness h;
        Zero zero;
        zero.device->journal().answer(QStringLiteral("Registration"), -3807, QStringLiteral("Нет бумаги"));
        const DeviceOutcome out = zero.registrar.Sale(OneDish(1000, 0), h.ctx);
        EXPECT_EQ(out.kind, Kind::DeviceError);
        EXPECT_EQ(out.code, -3807);
        EXPECT_EQ(out.text, Tx(kTextRegistrarError) + QStringLiteral(": -3807 - Нет бумаги"));
        ASSERT_EQ(h.log.size(), 1u);
        EXPECT_EQ(h.log[0], std::make_pair(kLogDeviceError, QStringLiteral("(-3807) Нет бумаги")));
        EXPECT_EQ(h.prompter.texts(), QStringList{out.text});
        // Family zero still releases the port after the failure, so that one line does follow. The
        // search matches whole lines, so it finds the call itself and no property write.
        EXPECT_EQ(zero.journal().mid(zero.journal().indexOf(QStringLiteral("Registration"))),
                  L({"Registration", "DeviceEnabled := 0"}));
    }
    {
        Harness h;
        One one;
        one.device->journal().answer(QStringLiteral("Sale"), 115, QStringLiteral("Смена превысила 24 часа"));
        const DeviceOutcome out = one.registrar.Sale(OneDish(1000, 0), h.ctx);
        EXPECT_EQ(out.kind, Kind::DeviceError);
        EXPECT_EQ(out.code, 115);
        // The code appears twice because family one's own error text already begins with it in
        // brackets, while family zero adds the brackets only for the log.
        EXPECT_EQ(out.text, Tx(kTextRegistrarError) + QStringLiteral(": 115 - (115) Смена превысила 24 часа"));
        ASSERT_EQ(h.log.size(), 1u);
        EXPECT_EQ(h.log[0], std::make_pair(kLogDeviceError, QStringLiteral("(115) Смена превысила 24 часа")));
        EXPECT_EQ(h.prompter.texts(), QStringList{out.text});
        // Family one has no port to release, so the failing call is the very last line.
        EXPECT_EQ(one.journal().last(), QStringLiteral("Sale"));
    }
}

// A busy port is asked about again and again, each time after a longer pause; "yes" tries again,
// "no" gives up the attempt as a failed operation.
TEST(FiscalSale, BusyPortIsRetriedUntilItAnswersOrTheOperatorGivesUp)
{
    // The pause starts at 10 ms and grows by 1000 ms with each attempt, giving 10, 1010 and 2010.
    // In the last case the port would stay busy five times, but the operator answers no at the
    // second question, so the remaining answers are not used. Both -3 and -14 count as busy.
    struct Case {
        int busyCode;
        int busyTimes;
        std::vector<Answer> answers;
        Kind kind;
        std::vector<int> pauses;
    } cases[] = {
        {-3, 3, {Answer::Yes, Answer::Yes, Answer::Yes}, Kind::Done, {10, 1010, 2010}},
        {-14, 1, {Answer::Yes}, Kind::Done, {10}},
        {-14, 5, {Answer::Yes, Answer::No}, Kind::Abandoned, {10, 1010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busyTimes);
        Harness h;
        for (Answer a : c.answers)
            h.prompter.queueAnswer(a);
        Zero zero;
        // Scripted on the enabling line with its value, so letting the port go, which writes 0 to
        // the same property, is not affected.
        zero.device->journal().answer(QStringLiteral("DeviceEnabled := 1"), c.busyCode, {}, c.busyTimes);
        const DeviceOutcome out = zero.registrar.Sale(OneDish(1000, 0), h.ctx);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(h.pauses, c.pauses);
        EXPECT_EQ(h.prompter.texts(), QStringList(int(c.answers.size()), Tx(kTextPortBusy)));
        // Every question is preceded by letting the port go.
        EXPECT_EQ(zero.journal().count(QStringLiteral("DeviceEnabled := 0")), int(c.answers.size()) + (c.kind == Kind::Done));
        EXPECT_EQ(zero.journal().contains(QStringLiteral("CloseCheck")), c.kind == Kind::Done);
        // The status is asked for only once the port has opened, so an abandoned sale reaches
        // neither this nor the receipt.
        EXPECT_EQ(zero.journal().contains(QStringLiteral("GetStatus")), c.kind == Kind::Done);
        // Busy answers that are overcome leave no log entry; giving up leaves exactly one.
        EXPECT_EQ(h.log.size(), c.kind == Kind::Done ? 0u : 1u);
    }
}

// An electronic copy the registrar refuses leaves the paper receipt to close the sale, so that no
// receipt stays open on the registrar; the refusal is logged.
TEST(FiscalSale, RefusedElectronicCopyStillClosesThePaperReceipt)
{
    FiscalSale s = OneDish(1000, 0);
    s.contact = QStringLiteral("+79001234567");
    {
        Harness h;
        Zero zero;
        zero.device->journal().answer(QStringLiteral("WriteAttribute"), -1, QStringLiteral("Неверный реквизит"));
        EXPECT_TRUE(zero.registrar.Sale(s, h.ctx).done());
        const QStringList j = zero.journal();
        // The value is cleared straight after the refusal, so the contact does not stay set in the
        // driver for whatever is written next.
        EXPECT_EQ(j.mid(j.indexOf(QStringLiteral("WriteAttribute")), 2),
                  L({"WriteAttribute", "AttrValue := \"\""}));
        EXPECT_TRUE(j.contains(QStringLiteral("CloseCheck")));
        ASSERT_EQ(h.log.size(), 1u);
        EXPECT_EQ(h.log[0], std::make_pair(kLogDeviceError, QStringLiteral("(-1) Неверный реквизит")));
        EXPECT_TRUE(h.prompter.asked().empty());
    }
    {
        Harness h;
        One one;
        one.device->journal().answer(QStringLiteral("FNSendCustomerEmail"), 3, QStringLiteral("Нет связи с ОФД"));
        EXPECT_TRUE(one.registrar.Sale(s, h.ctx).done());
        // Skips the password line. Family one clears the address after a refusal in the same way.
        EXPECT_EQ(one.journal().mid(1, 3), L({"CustomerEmail := \"+79001234567\"", "FNSendCustomerEmail",
                                              "CustomerEmail := \"\""}));
        EXPECT_EQ(one.journal().last(), QStringLiteral("CloseCheck"));
        EXPECT_EQ(h.log.size(), 1u);
    }
    // A contact shorter than 5 characters is no contact.
    Harness h;
    Zero zero;
    // Four characters, one below the minimum, so the electronic copy is not even tried.
    s.contact = QStringLiteral("1234");
    EXPECT_TRUE(zero.registrar.Sale(s, h.ctx).done());
    EXPECT_FALSE(zero.journal().contains(QStringLiteral("WriteAttribute")));
}

TEST(FiscalSale, VanishedDriverGivesTheDriverNotice)
{
    struct Case {
        bool sale;
        int text;
    } cases[] = {{true, kTextDriverMissing}, {false, kTextDriverMissingShort}};
    for (const Case& c : cases) {
        Harness h;
        Zero zero;
        // Both calls are removed for both cases, but each operation meets only its own: a sale
        // opens a receipt first, while a return goes from the preparation directly to Return. The
        // sale gives the long notice and the return the short one.
        zero.device->journal().vanish(QStringLiteral("OpenCheck"));
        zero.device->journal().vanish(QStringLiteral("Return"));
        FiscalReturn ret;
        ret.lines = OneDish(0, 0).lines;
        const DeviceOutcome out = c.sale ? zero.registrar.Sale(OneDish(1000, 0), h.ctx) : zero.registrar.Return(ret, h.ctx);
        EXPECT_EQ(out.kind, Kind::Unreachable);
        EXPECT_EQ(h.prompter.texts(), QStringList{Tx(c.text)});
    }
}

TEST(FiscalReturn, FamilyZeroReturnsEachLineAndFamilyOneGetsNothing)
{
    FiscalReturn ret;
    // Tea is 2 * 100 less 10 percent, so 180, and the service of 18 brings the total to 198, which
    // equals 100 in cash plus 98 by card.
    ret.lines = {{QStringLiteral("Чай"), 100, 2, 10, 20}};
    ret.service = 18;
    ret.serviceCaption = QStringLiteral("Обслуживание");
    ret.department = 4;
    ret.cash = 100;
    ret.card = 98;
    Harness h;
    Zero zero;
    EXPECT_TRUE(zero.registrar.Return(ret, h.ctx).done());
    // Unlike a sale, a return opens no receipt and passes the department on. The payment types are
    // selected for cash and card, but no sums and no Payment calls are sent.
    EXPECT_EQ(zero.journal(), kZeroPrepare + L({"TextWrap := 1", "Name := \"Чай\"", "Price := 100", "Quantity := 2",
                                                "Department := 4", "DiscountType := 1", "DiscountValue := 10", "Return",
                                                "TextWrap := 1", "Name := \"Обслуживание\"", "Price := 18", "Quantity := 1",
                                                "Department := 4", "DiscountType := 1", "DiscountValue := 0", "Return",
                                                "TypeClose := 0", "TypeClose := 1", "CloseCheck", "DeviceEnabled := 0"}));
    One one;
    // Skipped is a result of its own and not an error. The registrar is not contacted at all, so
    // not even the password appears in the journal.
    EXPECT_EQ(one.registrar.Return(ret, h.ctx).kind, Kind::Skipped);
    EXPECT_TRUE(one.journal().isEmpty());
}

TEST(FiscalRegistrar, CashMovementsAndReportsInBothFamilies)
{
    using Op = std::function<DeviceOutcome(FiscalRegistrar&, DeviceContext&)>;
    // Equals the start of kZeroPrepare only because the default passwords are the same; the mode
    // is left out since each report selects its own.
    const QStringList adminPrepare = L({"DeviceEnabled := 1", "GetStatus", "Password := \"30\""});
    // For family zero, Z is report type 1 in mode 3 and X is type 2 in mode 2; family one has a
    // separate call for each. The reports of family zero finish by disabling the device, whereas
    // its cash movements end with the cash call. The two families also spell the cash calls
    // differently, and the journal comparison is case-sensitive.
    struct Case {
        const char* name;
        Op op;
        QStringList zero, one;
    } cases[] = {
        {"deposit", [](FiscalRegistrar& r, DeviceContext& c) { return r.CashDeposit(500, c); },
         kZeroPrepare + L({"Summ := 500", "CashIncome"}), L({"Password := \"30\"", "Summ1 := 500", "CashInCome"})},
        {"withdrawal", [](FiscalRegistrar& r, DeviceContext& c) { return r.CashWithdrawal(250.5, c); },
         kZeroPrepare + L({"Summ := 250.5", "CashOutcome"}), L({"Password := \"30\"", "Summ1 := 250.5", "CashOutCome"})},
        {"Z", [](FiscalRegistrar& r, DeviceContext& c) { return r.ZReport(c); },
         adminPrepare + L({"Mode := 3", "SetMode", "ReportType := 1", "Report", "DeviceEnabled := 0"}),
         L({"Password := \"30\"", "PrintReportWithCleaning"})},
        {"X", [](FiscalRegistrar& r, DeviceContext& c) { return r.XReport(c); },
         adminPrepare + L({"Mode := 2", "SetMode", "ReportType := 2", "Report", "DeviceEnabled := 0"}),
         L({"Password := \"30\"", "PrintReportWithoutCleaning"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Zero zero;
        One one;
        EXPECT_TRUE(c.op(zero.registrar, h.ctx).done());
        EXPECT_TRUE(c.op(one.registrar, h.ctx).done());
        EXPECT_EQ(zero.journal(), c.zero);
        EXPECT_EQ(one.journal(), c.one);
    }
}

TEST(FiscalRegistrar, PasswordsComeFromTheCaller)
{
    Harness h;
    auto* zero = new SimulatedRegistrarZero;
    // Three different values reveal which one is used where: the first for cash movements of
    // family zero, the second for its reports and the third for family one. With the defaults all
    // of them read 30 and a mix-up would go unnoticed.
    FiscalRegistrar a(std::unique_ptr<RegistrarZero>(zero), RegistrarPasswords{"11", "99", "77"});
    a.CashDeposit(1, h.ctx);
    a.ZReport(h.ctx);
    // Keeps only the password lines, one for each of the two operations in the order they ran.
    EXPECT_EQ(zero->journal().lines().filter(QStringLiteral("Password")),
              L({"Password := \"11\"", "Password := \"99\""}));
    auto* one = new SimulatedRegistrarOne;
    FiscalRegistrar b(std::unique_ptr<RegistrarOne>(one), RegistrarPasswords{"11", "99", "77"});
    b.ZReport(h.ctx);
    EXPECT_EQ(one->journal().lines().first(), QStringLiteral("Password := \"77\""));
}

// The terminal's answers: a refusal at either step gives Refused (the payment returns to its
// dialog); the notices range of the authorisation and the wake-up answer of the preparation are no
// refusals. Every preparation answer is logged with kind 86.
TEST(CardAuthorisation, RefusalsAndAnswersThatAreNone)
{
    // A preparation answer of -5 lets the payment go on, while -2 and -9999 stop it before the
    // bank is asked. For the authorisation -10000 and -10999 still count as success, and -1 and
    // -11000, just outside that range, are refusals. The last field tells whether the second step
    // was reached, which is also true when that step is the one refusing.
    struct Case {
        int prepare, authorise;
        Kind kind;
        int notice;  // -1: none
        bool authorised;
    } cases[] = {
        {0, 0, Kind::Done, -1, true},
        {-5, 0, Kind::Done, -1, true},
        {-2, 0, Kind::Refused, kTextPaymentSystemEvent, false},
        {-9999, 0, Kind::Refused, kTextPaymentSystemEvent, false},
        {0, -1, Kind::Refused, kTextPaymentFailed, true},
        {0, -11000, Kind::Refused, kTextPaymentFailed, true},
        {0, -10000, Kind::Done, -1, true},
        {0, -10999, Kind::Done, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.prepare).arg(c.authorise).toStdString());
        Harness h;
        SimulatedCardTerminal t;
        t.journal().answer(QStringLiteral("PrepareOnLineAuthorization"), c.prepare, QStringLiteral("Карта отклонена"));
        t.journal().answer(QStringLiteral("OnLineAuthorization"), c.authorise, QStringLiteral("Отказ банка"));
        const DeviceOutcome out = AuthorizeCard(t, 600, CardOperation::Sale, QStringLiteral("643"), h.ctx);
        EXPECT_EQ(out.kind, c.kind);
        ASSERT_FALSE(h.log.empty());
        // The first entry is the preparation's text, and it is there even when the answer was 0.
        EXPECT_EQ(h.log[0], std::make_pair(kLogCardEvent, QStringLiteral("Карта отклонена")));
        for (const auto& entry : h.log)
            EXPECT_EQ(entry.first, kLogCardEvent);
        // QStringList::contains compares whole lines, so PrepareOnLineAuthorization does not count
        // as a match.
        EXPECT_EQ(t.journal().lines().contains(QStringLiteral("OnLineAuthorization")), c.authorised);
        // A refused preparation shows the terminal's own text after the notice, whereas a refused
        // authorisation shows the general notice alone.
        if (c.notice == kTextPaymentSystemEvent)
            EXPECT_EQ(h.prompter.texts(), QStringList{Tx(c.notice) + QStringLiteral(": Карта отклонена")});
        else if (c.notice >= 0)
            EXPECT_EQ(h.prompter.texts(), QStringList{Tx(c.notice)});
        else
            EXPECT_TRUE(h.prompter.texts().isEmpty());
    }
}

TEST(CardAuthorisation, SaleAndRefundAreToldApart)
{
    struct Case {
        CardOperation op;
        const char* type;
    } cases[] = {{CardOperation::Sale, "OperationType := 0"}, {CardOperation::Refund, "OperationType := 1"}};
    for (const Case& c : cases) {
        Harness h;
        SimulatedCardTerminal t;
        EXPECT_TRUE(AuthorizeCard(t, 250.5, c.op, QStringLiteral("643"), h.ctx).done());
        // The operation type has to be set before the preparation, while the currency and the sum
        // are written only after it. No answer is scripted here, so both steps succeed.
        EXPECT_EQ(t.journal().lines(), L({c.type, "PrepareOnLineAuthorization", "Currency := \"643\"", "Sum := 250.5",
                                          "OnLineAuthorization"}));
    }
}

}  // namespace
