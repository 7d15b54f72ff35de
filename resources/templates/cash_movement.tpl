# Deposit or withdrawal slip: one line with the caption and the amount.
page roll80
font "DejaVu Sans" size=8

band title
  text center bold size=11 "[Name_Zavd]"
  text center "[Adr_Zavd]"
  text center "ИНН [INN_Zavd]"
  row
  cell w=50% "[Vrem_sozd_zakaz]"
  cell w=50% right "[times]  [datas]"
  text "[dolznost]: [rabotnik]"
  line

band data Chek
  row bold size=10
  cell w=60% "[Chek.nam_bludo]"
  cell w=40% right "[Chek.summa]"

band footer
  line
  row name=Memo16
  cell w=60% "Наличные"
  cell w=40% right "[Nal]"
