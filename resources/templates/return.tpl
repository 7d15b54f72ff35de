# Goods return: cash disbursement order and the customer's return application.
page a4
font "DejaVu Sans" size=10

band title
  text right size=8 "Унифицированная форма № КО-2"
  text bold "[Name_Zavd]"
  text "[Adr_Zavd]"
  space 4
  text center bold size=13 "РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"
  text center "от [TekDen] [TekMes] [TekGod]"
  space 4
  text "Выдать: возврат денег покупателю"
  text "Основание: возврат блюд: [VozvrTov]"
  text bold "Сумма: [SumVozvr] ([SumVozvrRubKop])"
  space 4
  row
  cell w=50% "[DOLZN1]  ___________  [FIO_DOLZN1]"
  cell w=50% "Кассир  ___________  [FIO_DOLZN3]"
  space 8
  line
  space 8
  text right "Руководителю [Name_Zavd]"
  text right "[FIO_DOLZN1]"
  text right "от ______________________________"
  space 6
  text center bold size=13 "Заявление"
  text center "о возврате товара"
  space 4
  text "Прошу вернуть деньги за возвращённые блюда: [VozvrTov]"
  text "на сумму [SumVozvr] руб. ([SumVozvrRubKop])."
  space 8
  row
  cell w=50% "Дата ____________"
  cell w=50% right "Подпись ____________"
