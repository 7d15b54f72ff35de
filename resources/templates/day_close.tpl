# Day-close (balance) report.
page a4
font "DejaVu Sans" size=9

band title
  text bold size=13 "[Name_Zavd]"
  text bold size=12 "Системный балансовый отчёт"
  text "[DatZ]"
  text "[KassDen]   Смена №[KassSmena]"
  space 3
  row bold
  cell w=40% ""
  cell w=20% right "Кол. заказов"
  cell w=20% right "Гостей"
  cell w=20% right "Сумма"
  row
  cell w=40% "Оплачено"
  cell w=20% right "[Chekov]"
  cell w=20% right "[Gostey]"
  cell w=20% right "[Summa]"
  row
  cell w=40% "Скидки"
  cell w=20% right "[ChekSkid]"
  cell w=20% right "[GostSkid]"
  cell w=20% right "[SummSkid]"
  row
  cell w=40% "Обслуживание"
  cell w=20% right "[ChekObsl]"
  cell w=20% right "[GostObsl]"
  cell w=20% right "[SummObsl]"
  row
  cell w=40% "Внесение"
  cell w=20% right "[ChekVnesen]"
  cell w=20% ""
  cell w=20% right "[SummVnesen]"
  row
  cell w=40% "Изъятие"
  cell w=20% right "[ChekIzyat]"
  cell w=20% ""
  cell w=20% right "[SummIzyat]"
  space 3
  text "Закрыл кассу: [ZakKs]"
  text bold "В кассе: [ZakKsSum] [den_ed]"
  text "Наличные: [ZakKsSumnn] [den_ed]"
  text "Безналичные: [ZakKsSumbn] [den_ed]"
  text "Аванс / Бонус: [ZakKsSumAB] [den_ed]"
  space 4

band header
  text bold size=11 "Заказы по работникам"
  row bold
  cell w=60% "Работник"
  cell w=20% right "Кол."
  cell w=20% right "Сумма"
band data Rabotn
  row
  cell w=60% "[Rabotn.Naim]"
  cell w=20% right "[Rabotn.Kol]"
  cell w=20% right "[Rabotn.Cena]"
band footer
  space 4

band header
  text bold size=11 "Заказы по ответственным за блюда"
  row bold
  cell w=60% "Наименование"
  cell w=20% right "Кол."
  cell w=20% right "Сумма"
band data Otvetstv
  row
  cell w=60% "[Otvetstv.Naim]"
  cell w=20% right "[Otvetstv.Kol]"
  cell w=20% right "[Otvetstv.Cena]"
band footer
  space 4

band header
  text bold size=11 "Список удалённых блюд"
  row bold
  cell w=60% "Наименование"
  cell w=20% right "Кол."
  cell w=20% right "Сумма"
band data UdalBl
  row
  cell w=60% "[UdalBl.Naim]"
  cell w=20% right "[UdalBl.Kol]"
  cell w=20% right "[UdalBl.Cena]"
band footer
  space 4

band header
  text bold size=11 "Список заказанных блюд"
  row bold
  cell w=60% "Наименование"
  cell w=20% right "Кол."
  cell w=20% right "Сумма"
band data Bludo
  row
  cell w=60% "[Bludo.Naim]"
  cell w=20% right "[Bludo.Kol]"
  cell w=20% right "[Bludo.CenaS]"
