# Delivery receipt: the rows and totals of the guest bill, the courier and the customer.
page roll80
font "DejaVu Sans" size=8

band title
  image logo h=14 align=center
  text center bold size=11 "[Name_Zavd]"
  text center bold "Курьер: [rabotnik]"
  row
  cell w=35% "[TipSchet] [Nchet]"
  cell w=65% right "[times]  [datas]"
  line

band header
  row bold
  cell w=46% "Наименование"
  cell w=14% right "Кол"
  cell w=20% right "Цена"
  cell w=20% right "Сумма"

band data Chek
  row
  cell w=46% "[Chek.nam_bludo], [Chek.porc_bludo] [Chek.edizm_bludo]"
  cell w=14% right "[Chek.kol_bludo]"
  cell w=20% right "[Chek.cena]"
  cell w=20% right "[Chek.summa]"

band footer name=Footer1
  line
  row
  cell w=60% "Сумма"
  cell w=40% right "[summa1]"
  row name=Memo19
  cell w=60% "Дисконтная карта:"
  cell w=40% right "[KodDK]"
  row name=Memo18
  cell w=60% "Скидка ([procent]%)"
  cell w=40% right "[summa2]"
  row name=Memo9
  cell w=60% "Обслуживание ([proc_obsluz]%)"
  cell w=40% right "[obsluz]"
  row name=Memo23
  cell w=60% "Аванс / Бонус"
  cell w=40% right "[summaA]"
  row bold size=10
  cell w=60% "К оплате"
  cell w=40% right "[obschay_cena]"
  row name=Memo16
  cell w=60% "Наличные"
  cell w=40% right "[Nal]"
  row name=Memo24
  cell w=60% "Сдача"
  cell w=40% right "[Sdacha]"
  line
  text bold "[FIODostav]"
  text "[AdresDostav]"
  text "[TelDostav]"
  text italic "[PrimDost]"
  space 2
  text center italic "[poslednya_nadpis]"
