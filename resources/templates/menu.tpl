# Menu sheet: a type's name comes as a row with only the name.
page a4
font "DejaVu Sans" size=11

band title
  row bold size=12
  cell w=50% "[Name_Firm]"
  cell w=50% right "[Data]"
  space 4
  text center bold size=20 "М Е Н Ю"
  space 4

band header
  row bold
  cell w=20% center "Выход, граммы"
  cell w=60% center "Наименование блюда или изделия"
  cell w=20% center "Цена"
  line

band data Menu
  row
  cell w=20% center "[Menu.Porc]"
  cell w=60% "[Menu.Naim]"
  cell w=20% center "[Menu.Cena]"

band footer
  space 8
  text "[DOLZN1]  [FIO_DOLZN1] _____________"
  space 4
  text "[DOLZN2]  [FIO_DOLZN2] _____________"
