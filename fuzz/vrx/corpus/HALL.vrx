# room HALL, made by vcontent from the level's sources
##CAMERA 0 1.8 4 0
objectbegin HALL 0 4 0 12
vertex -8 0 -8 uv -2 -0
vertex -3 0 -8 uv -0.75 -0
vertex -3 5 -8 uv -0.75 -1.25
vertex -3 8 -8 uv -0.75 -2
vertex -8 8 -8 uv -2 -2
vertex -8 4 -8 uv -2 -1
vertex -5.5 4 -8 uv -1.375 -1
vertex 3 0 -8 uv 0.75 -0
vertex 8 0 -8 uv 2 -0
vertex 8 4 -8 uv 2 -1
vertex 8 8 -8 uv 2 -2
vertex 3 8 -8 uv 0.75 -2
vertex 3 5 -8 uv 0.75 -1.25
vertex 5.5 4 -8 uv 1.375 -1
vertex -3 5 -8 uv -0.75 -1.25
vertex 3 5 -8 uv 0.75 -1.25
vertex 3 8 -8 uv 0.75 -2
vertex -3 8 -8 uv -0.75 -2
vertex -8 0 8 uv -2 -0
vertex -2 0 8 uv -0.5 -0
vertex -2 4 8 uv -0.5 -1
vertex -2 8 8 uv -0.5 -2
vertex -8 8 8 uv -2 -2
vertex -8 4 8 uv -2 -1
vertex -5 4 8 uv -1.25 -1
vertex 2 0 8 uv 0.5 -0
vertex 8 0 8 uv 2 -0
vertex 8 4 8 uv 2 -1
vertex 8 8 8 uv 2 -2
vertex 2 8 8 uv 0.5 -2
vertex 2 4 8 uv 0.5 -1
vertex 5 4 8 uv 1.25 -1
vertex -2 4 8 uv -0.5 -1
vertex 2 4 8 uv 0.5 -1
vertex 2 8 8 uv 0.5 -2
vertex -2 8 8 uv -0.5 -2
vertex 8 4 -8 uv -2 -1
vertex 8 8 -8 uv -2 -2
vertex 8 8 8 uv 2 -2
vertex 8 4 8 uv 2 -1
vertex 8 4 2 uv 0.5 -1
vertex 8 4 -2 uv -0.5 -1
vertex 8 0 -8 uv -2 -0
vertex 8 4 -8 uv -2 -1
vertex 8 4 -2 uv -0.5 -1
vertex 8 0 -2 uv -0.5 -0
vertex 8 0 2 uv 0.5 -0
vertex 8 4 2 uv 0.5 -1
vertex 8 4 8 uv 2 -1
vertex 8 0 8 uv 2 -0
vertex -8 4 -8 uv -2 -1
vertex -8 8 -8 uv -2 -2
vertex -8 8 8 uv 2 -2
vertex -8 4 8 uv 2 -1
vertex -8 4 2 uv 0.5 -1
vertex -8 4 -2 uv -0.5 -1
vertex -8 0 -8 uv -2 -0
vertex -8 4 -8 uv -2 -1
vertex -8 4 -2 uv -0.5 -1
vertex -8 0 -2 uv -0.5 -0
vertex -8 0 2 uv 0.5 -0
vertex -8 4 2 uv 0.5 -1
vertex -8 4 8 uv 2 -1
vertex -8 0 8 uv 2 -0
vertex -8 8 -8 uv -2 -2
vertex -8 8 8 uv -2 2
vertex -2 8 8 uv -0.5 2
vertex 2 8 8 uv 0.5 2
vertex 8 8 8 uv 2 2
vertex 8 8 -8 uv 2 -2
vertex 3 8 -8 uv 0.75 -2
vertex -3 8 -8 uv -0.75 -2
vertex 0 8 0 uv 0 0
vertex -8 0 -8 uv -2 -2
vertex -8 0 -2 uv -2 -0.5
vertex -8 0 2 uv -2 0.5
vertex -8 0 8 uv -2 2
vertex -2 0 8 uv -0.5 2
vertex 2 0 8 uv 0.5 2
vertex 8 0 8 uv 2 2
vertex 8 0 2 uv 2 0.5
vertex 8 0 -2 uv 2 -0.5
vertex 8 0 -8 uv 2 -2
vertex 3 0 -8 uv 0.75 -2
vertex -3 0 -8 uv -0.75 -2
vertex 0 0 0 uv 0 0
surface 0.300000012 0.699999988 0
opacity 1
texture BRICK
lightsampling FACET
triangle 7 1 2 2
triangle 7 2 3 3
triangle 7 3 4 4
triangle 7 4 5 5
triangle 7 5 6 6
triangle 7 6 1 7
triangle 14 8 9 8
triangle 14 9 10 9
triangle 14 10 11 10
triangle 14 11 12 11
triangle 14 12 13 12
triangle 14 13 8 13
triangle 15 16 17 14
triangle 15 17 18 0
triangle 25 20 19 16
triangle 25 21 20 17
triangle 25 22 21 18
triangle 25 23 22 19
triangle 25 24 23 20
triangle 25 19 24 21
triangle 32 27 26 22
triangle 32 28 27 23
triangle 32 29 28 24
triangle 32 30 29 25
triangle 32 31 30 26
triangle 32 26 31 27
triangle 33 35 34 28
triangle 33 36 35 0
triangle 38 40 39 30
triangle 38 41 40 31
triangle 38 42 41 32
triangle 38 37 42 33
triangle 43 45 44 34
triangle 43 46 45 35
triangle 47 49 48 36
triangle 47 50 49 0
triangle 52 53 54 38
triangle 52 54 55 39
triangle 52 55 56 40
triangle 52 56 51 41
triangle 57 58 59 42
triangle 57 59 60 43
triangle 61 62 63 44
triangle 61 63 64 0
surface 0.300000012 0.699999988 0
opacity 1
texture WOOD
lightsampling FACET
triangle 73 66 65 46
triangle 73 67 66 47
triangle 73 68 67 48
triangle 73 69 68 49
triangle 73 70 69 50
triangle 73 71 70 51
triangle 73 72 71 52
triangle 73 65 72 0
surface 0.300000012 0.699999988 0
opacity 1
texture MARBLE
lightsampling FACET
triangle 86 74 75 54
triangle 86 75 76 55
triangle 86 76 77 56
triangle 86 77 78 57
triangle 86 78 79 58
triangle 86 79 80 59
triangle 86 80 81 60
triangle 86 81 82 61
triangle 86 82 83 62
triangle 86 83 84 63
triangle 86 84 85 64
triangle 86 85 74 0
plane 0 0 1 -5.5 4 -8 2 0 0 1 root
plane 0 -0 -1 -5 4 8 3 0 0 15
plane -1 0 0 8 8 -8 4 0 0 29
plane 1 0 -0 -8 8 -8 5 0 0 37
plane -0 -1 0 0 8 0 6 0 0 45
plane 0 1 0 0 0 0 0 0 0 53
objectend
clumpbegin
object HALL
clumpend
modelend
