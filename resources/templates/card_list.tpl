# Discount-card holders.
page a4
font "DejaVu Sans" size=8

band title
  text bold size=12 "[Name_Zavd]"
  text bold size=11 "[Zakr]"
  text "[DatZ]"
  space 3

band header
  row bold
  cell w=5% "[Nk_np]"
  cell w=20% "[Nk_FIO]"
  cell w=18% "[Nk_Adres]"
  cell w=12% "[Nk_Tel]"
  cell w=11% "[Nk_Kod]"
  cell w=8% right "[Nk_Skidka]"
  cell w=8% right "[Nk_Avans]"
  cell w=9% right "[sumdn]"
  cell w=9% right "[Nk_UtSum]"
  line

band data SpisDK
  row
  cell w=5% "[SpisDK.#]"
  cell w=20% "[SpisDK.FIO]"
  cell w=18% "[SpisDK.Adres]"
  cell w=12% "[SpisDK.Tel]"
  cell w=11% "[SpisDK.Kod]"
  cell w=8% right "[SpisDK.Skidka]"
  cell w=8% right "[SpisDK.Avans]"
  cell w=9% right "[SpisDK.Summa]"
  cell w=9% right "[SpisDK.UtogSm]"

band footer
  line
  row bold
  cell w=66% ""
  cell w=8% right "[Sum_Skidka]"
  cell w=8% right "[Sum_Avans]"
  cell w=9% right "[Sum_Summa]"
  cell w=9% right "[Sum_UtogSm]"
