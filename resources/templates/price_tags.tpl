# Price tags: one block per tag, several tags of one dish when asked for.
page a4
font "DejaVu Sans" size=10

band title
  text size=8 "[Zakr]"
  space 2

band data Cenniki
  line
  text bold size=13 "[Cenniki.Naim_Blud]"
  row
  cell w=50% "[Cenniki.Porciy] [Cenniki.Naim_ED]"
  cell w=50% right bold size=16 "[Cenniki.Cena]"
  text size=7 "[Name_Zavd]   [Cenniki.StrihKod]"
  space 3
