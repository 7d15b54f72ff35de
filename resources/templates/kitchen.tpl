# Kitchen, bar and station tickets, refusal tickets too (the title says which).
page roll80
font "DejaVu Sans" size=9

band title
  image logo h=10 align=center
  text center "[Name_Zavd]"
  text center bold size=11 "[Naznach]"
  text bold "Столик № [Nstol] - Посетителей [NumKlient]"
  text "[Prim_Stol]"
  row
  cell w=35% "Счёт № [Nchet]"
  cell w=65% right "[times]  [datas]"
  line

band header
  row bold
  cell w=80% "Наименование"
  cell w=20% right "Кол"

band data Chek
  row size=10
  cell w=80% "[Chek.nam_bludo], [Chek.porc_bludo] [Chek.edizm_bludo] [Chek.modif]"
  cell w=20% right bold "[Chek.kol_bludo]"

band footer
  line
  text name=Staff "[dolznost]: [rabotnik]"
